#pragma once
// An ordered list with a fixed capacity and no allocation, for the note lists the audio thread keeps.
// Appending to a full list does nothing.

template <typename T, int Capacity>
class FixedList
{
public:
    int size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    bool full() const noexcept { return count >= Capacity; }
    static constexpr int capacity() noexcept { return Capacity; }
    void clear() noexcept { count = 0; }

    T& operator[] (int i) noexcept { return items[i]; }
    const T& operator[] (int i) const noexcept { return items[i]; }
    T& back() noexcept { return items[count - 1]; }
    const T& back() const noexcept { return items[count - 1]; }
    T* begin() noexcept { return items; }
    T* end() noexcept { return items + count; }
    const T* begin() const noexcept { return items; }
    const T* end() const noexcept { return items + count; }

    bool push_back (const T& item) noexcept
    {
        if (count >= Capacity)
            return false;
        items[count++] = item;
        return true;
    }

    // Removes the entry at i; the others keep their order.
    void removeAt (int i) noexcept
    {
        if (i < 0 || i >= count)
            return;
        for (int j = i + 1; j < count; ++j)
            items[j - 1] = items[j];
        --count;
    }

private:
    T items[static_cast<unsigned> (Capacity)] {};
    int count = 0;
};

// A list of note numbers, each at most once.
class NoteList : public FixedList<int, 128>
{
public:
    int indexOf (int note) const noexcept
    {
        for (int i = 0; i < size(); ++i)
            if ((*this)[i] == note)
                return i;
        return -1;
    }
    bool contains (int note) const noexcept { return indexOf (note) >= 0; }
    void remove (int note) noexcept { removeAt (indexOf (note)); }
    // Moves the note to the end (appending it when absent).
    void moveToEnd (int note) noexcept
    {
        remove (note);
        push_back (note);
    }
};

ardour {
	["type"]    = "dsp",
	name        = "VELMOR Check Notes",
	category    = "Utility",
	license     = "MIT",
	author      = "Orvantix",
	description = [[Plays a note every half second into the track's instrument, so that a render holds sound.]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 }, }
end

local position = 0
local period = 24000

function dsp_run (_, _, n_samples)
	local cnt = 1
	for s = 1, n_samples do
		local phase = (position + s - 1) % period
		if phase == 0 then
			midiout[cnt] = { time = s, data = { 0x90, 48, 100 } }
			cnt = cnt + 1
		elseif phase == period // 2 then
			midiout[cnt] = { time = s, data = { 0x80, 48, 0 } }
			cnt = cnt + 1
		end
	end
	position = position + n_samples
end

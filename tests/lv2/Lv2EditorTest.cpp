// The built LV2 plug-in's panel in our own lilv host: opened as a host opens it, with the instance the host
// holds given through the instance-access feature, on a window of a display (the test command's virtual one).
#include "Lv2Host.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace lv2host
{
namespace
{
const std::string kPlugin = "https://orvantix.example/plugins/velmor";

TEST (Lv2Editor, OpensOnTheInstanceTheHostHolds)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        GTEST_SKIP() << "no display (the test command runs the tests on a virtual one)";

    // A host's toolkit (GTK, Qt) has made the window manager's atoms on its display by the time it opens a
    // panel, and the framework's windows use only those that exist when it first opens the display (as the
    // instance is made): on a bare server they are made here first.
    for (const char* name :
         { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
           "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
           "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS" })
        XInternAtom (display, name, False);

    World world (kPlugin);
    ASSERT_NE (world.plugin(), nullptr) << kPlugin << " is not on LV2_PATH";
    Instance instance (world);
    ASSERT_TRUE (instance.isLoaded());
    instance.run();

    // The editor's binary and its entry point, as the description names them.
    LilvUIs* uis = lilv_plugin_get_uis (world.plugin());
    ASSERT_EQ (lilv_uis_size (uis), 1u);
    const LilvUI* ui = lilv_uis_get (uis, lilv_uis_begin (uis));
    char* binary = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (ui)), nullptr);
    char* bundle = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_bundle_uri (ui)), nullptr);
    void* library = dlopen (binary, RTLD_NOW);
    ASSERT_NE (library, nullptr) << dlerror();
    const auto entry = reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (library, "lv2ui_descriptor"));
    ASSERT_NE (entry, nullptr);
    const LV2UI_Descriptor* editor = entry (0);
    ASSERT_NE (editor, nullptr);
    EXPECT_STREQ (editor->URI, lilv_node_as_uri (lilv_ui_get_uri (ui)));

    const Window parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 400, 300, 0, 0, 0);
    XFlush (display);
    const LV2_Feature access { LV2_INSTANCE_ACCESS_URI, instance.handle() };
    const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (parent) };
    const LV2_Feature map { LV2_URID__map, world.urids().mapFeature() };
    const LV2_Feature* features[] = { &access, &parentFeature, &map, nullptr };
    LV2UI_Widget widget = nullptr;
    const LV2UI_Write_Function write = [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {};
    LV2UI_Handle panel = editor->instantiate (editor, kPlugin.c_str(), bundle, write, nullptr, &widget, features);
    ASSERT_NE (panel, nullptr);
    EXPECT_NE (widget, nullptr);

    // A few of the host's idle calls, as a host keeps the panel running, with the instance running beside it.
    const auto* idle = static_cast<const LV2UI_Idle_Interface*> (editor->extension_data (LV2_UI__idleInterface));
    ASSERT_NE (idle, nullptr);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (idle->idle (panel), 0);
        instance.run();
    }
    editor->cleanup (panel);

    XDestroyWindow (display, parent);
    XCloseDisplay (display);
    lilv_uis_free (uis);
    lilv_free (binary);
    lilv_free (bundle);
}
} // namespace
} // namespace lv2host

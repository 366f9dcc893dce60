# Read by ctest after the test programs' discovery: the tests that open real
# windows under Xvfb get the label "window" beside their own. Only these get
# a second run when the first fails (tools/suite.sh); every other test counts
# on its first run.
#
# They also run one at a time: a shown window takes the display's keyboard
# focus and the program's runs move its one pointer (xdotool), so a test that
# presses keys or clicks would otherwise find the focus or the pointer in
# another test's window.
foreach(test IN LISTS tarnwick_editorgui_tests_TESTS)
    set_tests_properties("${test}" PROPERTIES LABELS "editorgui;window" RESOURCE_LOCK x_display)
endforeach()
foreach(test IN LISTS tarnwick_standalone_window_tests_TESTS)
    set_tests_properties("${test}" PROPERTIES LABELS "standalone;window" RESOURCE_LOCK x_display)
endforeach()
foreach(test IN LISTS tarnwick_standalone_tests_TESTS)
    # The black-box runs that drive the program's window: those on the
    # tests' display take its lock, those on a display of their own need not.
    if(test MATCHES "^WindowedRun\\.")
        set_tests_properties("${test}" PROPERTIES LABELS "standalone;window" RESOURCE_LOCK x_display)
    elseif(test MATCHES "^(Files|Saves|Dialogs|Window)/(LoadingABadFile|SavingThatCannotComplete|FileDialogStart|SettingsNote)\\.|^LostDisplay\\.|^MuteSwitch\\.|^Laptop/(SmallScreen|ShortScreen)\\.|^Autostart\\.|^WorkArea\\.|^DesktopChange\\.|^Scale2/ScaledScreen\\.|^NarrowedWindow\\.|^HeldKeys\\.")
        set_tests_properties("${test}" PROPERTIES LABELS "standalone;window")
    endif()
    # Eight desktops coming up, also on a machine kept busy (tools/checked-tests.sh).
    if(test MATCHES "^Autostart\\.")
        set_tests_properties("${test}" PROPERTIES TIMEOUT 300)
    endif()
endforeach()
foreach(test IN LISTS tarnwick_clap_inprocess_tests_TESTS)
    # The embedded editors' focus and pointer tests click and press keys on the
    # tests' display; the other embedded editors' windows would lie under their pointer.
    if(test MATCHES "^(ClapEditorFocus|ClapEditors|ClapDragCutShort)\\.")
        set_tests_properties("${test}" PROPERTIES LABELS "clap;window" RESOURCE_LOCK x_display)
    elseif(test MATCHES "^(ClapEditor\\.Embeds|Hosts/ClapEditorFollowsTheHost\\.)")
        set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK x_display)
    endif()
endforeach()
foreach(test IN LISTS tarnwick_vst3_tests_TESTS)
    # The VST3 editors' tests click and press keys on the tests' display.
    if(test MATCHES "^Vst3Editors\\.")
        set_tests_properties("${test}" PROPERTIES LABELS "vst3;window" RESOURCE_LOCK x_display)
    endif()
endforeach()
foreach(test IN LISTS tarnwick_lv2ui_tests_TESTS)
    # The editor in LV2 hosts: each test has a display, a JACK server and a
    # home of its own, so none takes the tests' display's lock. The runs of
    # jalv go one at a time all the same: GTK's dialogs come up slowly on a
    # machine that runs several of them.
    set_tests_properties("${test}" PROPERTIES LABELS "lv2ui;window")
    if(test MATCHES "^JalvEditor\\.")
        set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK jalv)
    endif()
    # Audacity's scripting pipe is one per user: its runs take turns.
    if(test MATCHES "^AudacityEditor\\.")
        set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK audacity_pipe)
    endif()
endforeach()
foreach(test IN LISTS tarnwick_formats_tests_TESTS)
    # Every plug-in format in one host process, on a display of each test's own.
    set_tests_properties("${test}" PROPERTIES LABELS "formats;window")
endforeach()

# Read by ctest after the test programs' discovery: the tests that open real
# windows under Xvfb get the label "window" beside their own. Only these get
# a second run when the first fails (tools/suite.sh); every other test counts
# on its first run.
foreach(test IN LISTS tarnwick_editorgui_tests_TESTS)
    set_tests_properties("${test}" PROPERTIES LABELS "editorgui;window")
endforeach()
foreach(test IN LISTS tarnwick_standalone_window_tests_TESTS)
    set_tests_properties("${test}" PROPERTIES LABELS "standalone;window")
endforeach()
foreach(test IN LISTS tarnwick_standalone_tests_TESTS)
    # (and the black-box runs that drive the program's window on a display
    # of their own)
    if(test MATCHES "^WindowedRun\\.|^(Files|Saves|Starts)/(LoadingABadFile|SavingThatCannotComplete|SaveDialog)\\.|^LostDisplay\\.")
        set_tests_properties("${test}" PROPERTIES LABELS "standalone;window")
    endif()
endforeach()

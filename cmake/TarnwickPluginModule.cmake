# A plug-in module as every format ships it: only the entry points its
# version script names are exported (everything else, the framework's inline
# and unique symbols included, stays inside), unused sections are dropped,
# and every symbol is resolved at link time.
#   tarnwick_plugin_module(<target> <version script>)
function(tarnwick_plugin_module target exports)
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        LINK_DEPENDS ${exports})
    target_link_options(${target} PRIVATE -Wl,--version-script=${exports} -Wl,--gc-sections)
    # In sanitizer and fuzzer builds the runtimes live in the host program,
    # so the module keeps those symbols open.
    if(NOT TARNWICK_SANITIZE AND NOT TARNWICK_FUZZ)
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()

# `cmake --install` puts a plug-in in its format's folder: the user's own
# (~/.clap, ~/.vst3) when the install prefix is the user's home, else the
# system's under the prefix (lib/clap, lib/vst3; /usr/lib/... for /usr).
#   tarnwick_install_plugin(<built file or bundle> <format folder name>)
function(tarnwick_install_plugin built format)
    install(CODE "
        if(CMAKE_INSTALL_PREFIX STREQUAL \"\$ENV{HOME}\")
            set(folder \"\${CMAKE_INSTALL_PREFIX}/.${format}\")
        else()
            set(folder \"\${CMAKE_INSTALL_PREFIX}/lib/${format}\")
        endif()
        file(INSTALL \"${built}\" DESTINATION \"\${folder}\" USE_SOURCE_PERMISSIONS)
    ")
endfunction()

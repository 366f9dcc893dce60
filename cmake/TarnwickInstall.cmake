# `cmake --install` puts a plug-in in its format's folder: the user's own
# (~/.clap, ~/.vst3, ~/.lv2) when the install prefix is CMake's untouched
# default or the user's home, else the system's under the prefix (lib/clap,
# lib/vst3, lib/lv2; /usr/lib/... for /usr).
#   tarnwick_install_plugin(<built file or bundle> <format folder name>)

# CMake says whether the prefix is its own default only on the first run, so
# that is remembered; a build folder made before that took CMake's own.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(TARNWICK_DEFAULT_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}" CACHE INTERNAL "CMake's own install prefix")
elseif(NOT DEFINED TARNWICK_DEFAULT_INSTALL_PREFIX)
    set(TARNWICK_DEFAULT_INSTALL_PREFIX "/usr/local" CACHE INTERNAL "CMake's own install prefix")
endif()

function(tarnwick_install_plugin built format)
    install(CODE "
        if(CMAKE_INSTALL_PREFIX STREQUAL \"\$ENV{HOME}\"
           OR CMAKE_INSTALL_PREFIX STREQUAL \"${TARNWICK_DEFAULT_INSTALL_PREFIX}\")
            set(folder \"\$ENV{HOME}/.${format}\")
        else()
            set(folder \"\${CMAKE_INSTALL_PREFIX}/lib/${format}\")
        endif()
        file(INSTALL \"${built}\" DESTINATION \"\${folder}\" USE_SOURCE_PERMISSIONS)
    ")
endfunction()

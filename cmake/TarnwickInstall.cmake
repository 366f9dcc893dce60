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

# The standalone program goes beside them: for the user ~/.local/bin, with
# its desktop entry and icon under the user's data folder ($XDG_DATA_HOME, or
# ~/.local/share); under any other prefix bin and share. The menu entry and
# the icon follow the freedesktop conventions (share/applications,
# share/icons/hicolor); the entry names the installed program by its path,
# since a desktop's menu does not always search ~/.local/bin.
#   tarnwick_install_program(<target> <desktop entry template> <icon folder>)
function(tarnwick_install_program target entry icons)
    install(CODE "
        if(CMAKE_INSTALL_PREFIX STREQUAL \"\$ENV{HOME}\"
           OR CMAKE_INSTALL_PREFIX STREQUAL \"${TARNWICK_DEFAULT_INSTALL_PREFIX}\")
            set(bin \"\$ENV{HOME}/.local/bin\")
            set(share \"\$ENV{XDG_DATA_HOME}\")
            if(NOT share)
                set(share \"\$ENV{HOME}/.local/share\")
            endif()
        else()
            set(bin \"\${CMAKE_INSTALL_PREFIX}/bin\")
            set(share \"\${CMAKE_INSTALL_PREFIX}/share\")
        endif()
        file(INSTALL \"$<TARGET_FILE:${target}>\" DESTINATION \"\${bin}\" USE_SOURCE_PERMISSIONS)

        # Exec takes the path quoted, with the characters the entry format
        # reserves inside quotes escaped, then every backslash once more, as
        # in any text value of an entry.
        set(program \"\${bin}/$<TARGET_FILE_NAME:${target}>\")
        foreach(c \\\\ \\\" \\$ `)
            string(REPLACE \"\${c}\" \"\\\\\${c}\" program \"\${program}\")
        endforeach()
        string(REPLACE \"\\\\\" \"\\\\\\\\\" program \"\${program}\")
        set(TARNWICK_EXEC \"\\\"\${program}\\\"\")
        configure_file(\"${entry}\" \"${CMAKE_CURRENT_BINARY_DIR}/tarnwick.desktop\" @ONLY)
        file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/tarnwick.desktop\" DESTINATION \"\${share}/applications\")

        file(INSTALL \"${icons}/tarnwick.svg\" DESTINATION \"\${share}/icons/hicolor/scalable/apps\")
        foreach(size 48 128 256)
            file(INSTALL \"${icons}/tarnwick-\${size}.png\" DESTINATION \"\${share}/icons/hicolor/\${size}x\${size}/apps\"
                 RENAME tarnwick.png)
        endforeach()
    ")
endfunction()

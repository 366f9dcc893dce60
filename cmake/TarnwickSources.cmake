# Libraries list their sources by name, so a stray or misplaced file never
# slips into a product. The other side of that: a file that is in the folder
# but in no list would be silently unbuilt, so each folder refuses to configure
# with one.
#   tarnwick_require_listed(<folder> <target>...)
function(tarnwick_require_listed folder)
    file(GLOB_RECURSE unlisted CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.cpp ${folder}/*.c)
    foreach(target ${ARGN})
        get_target_property(listed ${target} SOURCES)
        get_target_property(target_dir ${target} SOURCE_DIR)
        foreach(source ${listed})
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${target_dir})
            file(RELATIVE_PATH relative ${folder} ${path})
            list(REMOVE_ITEM unlisted ${relative})
        endforeach()
    endforeach()
    if(unlisted)
        message(FATAL_ERROR "${folder}: sources in no library or program: ${unlisted}")
    endif()
endfunction()

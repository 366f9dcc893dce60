# JUCE's modules are compiled exactly once, into one position-independent
# static library that the standalone program, the CLAP plug-in, the tests and
# the benchmarks all link.

pkg_check_modules(TARNWICK_SYSLIBS REQUIRED IMPORTED_TARGET
    libpng zlib libjpeg freetype2 fontconfig alsa)

add_library(tarnwick_juce STATIC)

target_link_libraries(tarnwick_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_processors
        juce::juce_audio_devices
        juce::juce_audio_utils
        juce::juce_audio_formats
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::TARNWICK_SYSLIBS
        ${CMAKE_DL_LIBS}
        pthread
        rt)

target_compile_definitions(tarnwick_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        # The editor tests host the VST3 plug-in through the framework's own
        # VST3 host; the plug-in's client then uses the SDK compiled here.
        JUCE_PLUGINHOST_VST3=1)

# Consumers see the module headers and the same configuration macros as the
# library was compiled with.
target_include_directories(tarnwick_juce
    INTERFACE $<TARGET_PROPERTY:tarnwick_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tarnwick_juce
    INTERFACE $<TARGET_PROPERTY:tarnwick_juce,COMPILE_DEFINITIONS>)

set_target_properties(tarnwick_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

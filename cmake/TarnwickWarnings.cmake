# Warnings for the project's own code (JUCE's module sources are built
# separately in tarnwick_juce and keep their own flags).
add_library(tarnwick_warnings INTERFACE)
target_compile_options(tarnwick_warnings INTERFACE -Wall -Wextra)

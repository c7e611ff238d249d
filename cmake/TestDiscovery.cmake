# How the GoogleTest programs' tests are listed to CTest (tests/CMakeLists.txt
# and the window tests in cmake/Program.cmake).
include_guard(GLOBAL)
include(GoogleTest)

# Labels (ctest -L / -LE): "unit" for the tests that stay inside their own
# process; "integration" for those that start a sound server (PulseAudio,
# the virtual microphone), an SMTP server or Praat, or fork another process
# (the analyser, a child on a full disk, the installed program). The smoke
# test of the real program is labelled "smoke" too.

# Lists the tests of program `name` that match `filter` (a --gtest_filter
# pattern) with the given labels. NO_PRETTY_VALUES keeps the parameters'
# values out of the test names (they were raw bytes, pointer values
# included, different in every build); each parameterised test names its
# cases instead (tests/support/TestNames.h). Call it in the folder that
# defines the program.
function(tiravel_discover_tests name filter labels)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "${filter}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${labels}")
endfunction()

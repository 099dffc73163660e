// Builds the precompiled header that every test executable reuses
// (kelmo_test_pch in tests/CMakeLists.txt); it has no code of its own.

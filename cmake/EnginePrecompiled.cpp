// Compiles the precompiled header that the engine, platform and tool targets
// share (CMakeLists.txt, kelmo_engine_pch).

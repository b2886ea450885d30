# Start-up of the window: process start to the main window painted, with and without the real
# history, against a blank dialog built the same way. Included by bench/CMakeLists.txt.
if(TIRELUNE_BUILD_UI)
  add_executable(tirelune-startup-probe ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp)
  target_link_libraries(tirelune-startup-probe PRIVATE tirelune_warnings)
  target_link_libraries(tirelune-startup-probe PRIVATE tirelune_ui)
  add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
  target_link_libraries(bench_startup PRIVATE tirelune_warnings)
  add_dependencies(bench_startup tirelune-startup-probe)
endif()

# The window's interactive paths at a large history: column clicks and the draws list.
if(TIRELUNE_BUILD_UI)
  add_executable(bench_ui ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp)
  target_link_libraries(bench_ui PRIVATE tirelune_warnings)
  target_link_libraries(bench_ui PRIVATE tirelune_ui benchmark::benchmark)
endif()

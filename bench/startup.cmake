# The window's benchmarks (they need the Qt layer). Included by bench/CMakeLists.txt.
if(TIRELUNE_BUILD_UI)
  # The reference of the start-up: a blank Qt dialog, plain Qt only.
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_executable(bench_blank_dialog ${CMAKE_CURRENT_LIST_DIR}/blank_dialog.cpp)
  target_link_libraries(bench_blank_dialog PRIVATE tirelune_warnings)
  target_link_libraries(bench_blank_dialog PRIVATE Qt6::Widgets)

  # The window's paths at a large history: period statistic, column click, draws list.
  add_executable(bench_ui ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp)
  target_link_libraries(bench_ui PRIVATE tirelune_warnings)
  target_link_libraries(bench_ui PRIVATE tirelune_ui)
endif()

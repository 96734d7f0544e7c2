/*
 * Gives fuzz targets an assertion that prints the failed expression with its file and line to
 * stderr before the process ends.
 */
#pragma once
// A failed property aborts, so that libFuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

// The do/while makes each use a single statement, so it can stand unbraced between if and else.
#define FUZZ_CHECK(condition)                                                                        \
  do {                                                                                               \
    if (!(condition)) {                                                                              \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                                  \
    }                                                                                                \
  } while (0)

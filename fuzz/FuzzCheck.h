#pragma once

#include <cstdio>
#include <cstdlib>

// A property a fuzz target insists on: report and abort, so libFuzzer keeps the input.
#define ORVANE_FUZZ_CHECK(condition)                                                                                   \
  do                                                                                                                   \
  {                                                                                                                    \
    if (!(condition))                                                                                                  \
    {                                                                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                               \
      std::abort();                                                                                                    \
    }                                                                                                                  \
  } while (0)

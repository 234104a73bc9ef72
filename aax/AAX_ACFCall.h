#pragma once

// How the entry points are exported and called. Windows modules export them through their
// .spec file with the platform's calling convention; native shared libraries by visibility.
#if defined(_WIN32)
#define AAX_ACF_EXPORT
#define AAX_ACF_CALL __attribute__((ms_abi))
#else
#define AAX_ACF_EXPORT __attribute__((visibility("default")))
#define AAX_ACF_CALL
#endif

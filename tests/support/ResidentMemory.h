#pragma once

namespace orvane::test
{
// Resident memory of this process in bytes (0 where it cannot be read).
long long ResidentBytes();
// False under AddressSanitizer, whose quarantine keeps freed memory resident: there its leak
// checker, run at exit, is the proof instead.
bool ResidentMemoryShowsLeaks();
} // namespace orvane::test

// A minimal Windows DLL: one export and one resource named with its quotes. It proves
// the chain the plug-in DLL uses (wineg++, .spec exports, our .res writer, LoadLibraryW).
#include <windows.h>

extern "C" int WINAPI SmokeAnswer(int x) { return x * 2 + 1; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

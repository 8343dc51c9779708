// Named like a spot-colour plug-in, but without its entry points.
__declspec(dllexport) int Unrelated(void) { return 0; }

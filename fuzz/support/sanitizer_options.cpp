// The address sanitizer's settings for the fuzz targets (ASAN_OPTIONS still
// overrides them). Freed memory is held back 64 MB instead of 256 MB before
// it is reused: an input frees far less than that, so a use after free
// within one input is still caught, while a target that allocates much per
// input stops touching fresh pages on every run (half its time). The test
// suite under the sanitizers keeps the full quarantine.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }

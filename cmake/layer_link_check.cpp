// The program of a layer's link check (cmake/layers.cmake): it only has to
// link, so that every call the layer makes finds its callee below it.
int main() { return 0; }

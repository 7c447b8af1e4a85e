// The one function the page traces.
int Cut(int length) {
    return length / 2;
}

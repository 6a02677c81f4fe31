// The native library the extension benchmark calls.
extern "C" double ext_add(double a, double b)
{
    return a + b;
}

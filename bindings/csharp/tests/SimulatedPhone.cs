// The simulated phone of libnkb (nkb_simulator.h): the user and the device, and the virtual
// clock, for tests that play whole sessions through the binding.
using System.Runtime.InteropServices;
using Nkb;

static class SimulatedPhone
{
    const string Library = NativeKeyboardImports.Library;

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern int NKBSimulatorStart();

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern void NKBSimulatorStop();

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern double NKBSimulatorTime();

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern void NKBSimulatorWait(double seconds);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern void NKBSimulatorType(byte[] text);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern void NKBSimulatorPaste(byte[] text);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern void NKBSimulatorReturn();

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern void NKBSimulatorDelete();

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern void NKBSimulatorSelect(int start, int end);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern void NKBSimulatorDismiss();

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern void NKBSimulatorCompose(byte[] text);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern void NKBSimulatorCommit();

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern void NKBSimulatorHardwareKeyboard(int attached);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    public static extern long NKBSimulatorTextBuffersOutstanding();

    public static void Type(string text)
    {
        NKBSimulatorType(NativeKeyboardImports.Utf8(text));
    }

    public static void Paste(string text)
    {
        NKBSimulatorPaste(NativeKeyboardImports.Utf8(text));
    }

    public static void Compose(string text)
    {
        NKBSimulatorCompose(NativeKeyboardImports.Utf8(text));
    }
}

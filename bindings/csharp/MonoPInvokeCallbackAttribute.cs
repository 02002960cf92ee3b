// Ahead-of-time compilers (Mono's full AOT, IL2CPP) make a native entry point only for static
// methods that carry an attribute of this name, naming the delegate type through which native
// code calls them. Engines that compile ahead of time provide the attribute; define
// NKB_DECLARE_AOT_ATTRIBUTE only where none exists, or the two declarations clash.
#if NKB_DECLARE_AOT_ATTRIBUTE
using System;

namespace AOT
{
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class MonoPInvokeCallbackAttribute : Attribute
    {
        public MonoPInvokeCallbackAttribute(Type type)
        {
            DelegateType = type;
        }

        public Type DelegateType { get; private set; }
    }
}
#endif

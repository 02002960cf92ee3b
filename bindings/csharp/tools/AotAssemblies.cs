// Lists the framework assemblies that a program needs compiled ahead of time before it runs under
// Mono's full AOT: those it references and, in turn, theirs (loading an AOT image loads the AOT
// images of all its references, so one class such as System.Diagnostics.Stopwatch brings in
// every assembly System.dll references). One file a line, as the runtime finds it.
//
//     mono AotAssemblies.exe Game.exe
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;

static class AotAssemblies
{
    static int Main(string[] args)
    {
        if (args.Length != 1)
        {
            Console.Error.WriteLine("usage: mono AotAssemblies.exe PROGRAM.exe");
            return 2;
        }
        var program = Assembly.LoadFrom(args[0]);
        var found = new SortedDictionary<string, string>(StringComparer.Ordinal);
        var pending = new Queue<Assembly>();
        pending.Enqueue(program);
        int missing = 0;
        while (pending.Count > 0)
        {
            foreach (AssemblyName reference in pending.Dequeue().GetReferencedAssemblies())
            {
                if (found.ContainsKey(reference.Name)) continue;
                try
                {
                    Assembly assembly = Assembly.Load(reference);
                    found[reference.Name] = assembly.Location;
                    pending.Enqueue(assembly);
                }
                catch (FileNotFoundException)
                {
                    found[reference.Name] = "";
                    Console.Error.WriteLine("not found: " + reference.FullName);
                    ++missing;
                }
            }
        }
        foreach (string location in found.Values)
        {
            if (location.Length > 0) Console.WriteLine(location);
        }
        return missing == 0 ? 0 : 1;
    }
}

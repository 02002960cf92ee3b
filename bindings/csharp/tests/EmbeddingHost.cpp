// A game's executable as on a phone, where nothing is loaded at run time: Mono's runtime and the
// keyboard bridge (with the simulated phone) linked into one program, which runs a managed
// program whose imports come from "__Internal". The bridge's symbols are found in the executable
// itself, so it is linked with its symbols exported (-rdynamic).
//
// Usage: nkb_mono_host PROGRAM.exe [ARGUMENTS...]; exits with the program's status.
#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/environment.h>
#include <mono/metadata/mono-config.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM.exe [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    // Mono's own library mappings (System.Native and the like), as the mono command reads them.
    mono_config_parse(nullptr);
    MonoDomain* const domain = mono_jit_init(argv[1]);
    if (domain == nullptr) {
        std::fprintf(stderr, "%s: Mono's runtime did not start\n", argv[0]);
        return 2;
    }
    MonoAssembly* const assembly = mono_domain_assembly_open(domain, argv[1]);
    if (assembly == nullptr) {
        std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[1]);
        return 2;
    }
    const int status = mono_jit_exec(domain, assembly, argc - 1, argv + 1);
    mono_jit_cleanup(domain);
    return status;
}

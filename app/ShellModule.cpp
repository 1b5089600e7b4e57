/*
 * Finds the shell module beside the running executable and runs its entry point, telling each
 * failure on standard error.
 */
#include "app/ShellModule.h"

#include "config/Names.h"

#include <cstdio>
#include <dlfcn.h>

std::filesystem::path findShellModule()
{
    // Never relative to the working directory, which would load whatever lies there.
    std::error_code error;
    // /proc/self/exe gives the executable's real path with the link resolved, so a launcher
    // started through a symlink still finds the module beside its binary.
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !binary.is_absolute()) {
        std::fprintf(stderr, "%s: cannot find its own executable in /proc/self/exe\n",
                     kProgramName);
        return {};
    }
    const std::filesystem::path module =
        (binary.parent_path() / PALMORA_SHELL_FROM_BINARY / "palmora-shell.so").lexically_normal();
    // A missing file, a non-regular one, or an error while checking it all return empty.
    if (!std::filesystem::is_regular_file(module, error)) {
        std::fprintf(stderr, "%s: its shell module is missing: %s\n", kProgramName, module.c_str());
        return {};
    }
    return module;
}

int runShell(const std::filesystem::path& module, ShellLaunch& launch)
{
    // Loaded for the life of the process: nothing unloads it.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    // When dlopen fails, dlsym is skipped, and dlerror then tells whichever of the two failed.
    void* entry = handle ? dlsym(handle, kShellMainSymbol) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "%s: cannot load %s: %s\n", kProgramName, module.c_str(), dlerror());
        return 1;
    }
    return reinterpret_cast<ShellMain>(entry)(launch);
}

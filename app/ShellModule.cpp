#include "app/ShellModule.h"

#include "config/Names.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>

namespace {

std::filesystem::path shellModulePath()
{
    std::error_code error;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    return binary.parent_path() / PALMORA_SHELL_FROM_BINARY / "palmora-shell.so";
}

} // namespace

int runShell(ShellLaunch& launch)
{
    const std::filesystem::path path = shellModulePath();
    // Loaded for the life of the process: nothing unloads it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = module ? dlsym(module, kShellMainSymbol) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "%s: cannot load %s: %s\n", kProgramName, path.c_str(), dlerror());
        return 1;
    }
    return reinterpret_cast<ShellMain>(entry)(launch);
}

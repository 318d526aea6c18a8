// The game is a windowed program: Windows gives it no console. Started from
// one, it writes there (the parent's console, attached before main); started
// from Explorer, what it printed is shown in a message box when it ends.
#include <cstdio>
#include <cstdlib>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

std::FILE* Collected = nullptr;

void ShowCollectedMessages() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::string text;
    std::rewind(Collected);
    char buffer[1024];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, Collected)) > 0;) text.append(buffer, read);
    std::fclose(Collected);
    if (text.empty()) return;
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    MessageBoxW(nullptr, wide.c_str(), L"Keldoran", MB_OK | MB_ICONINFORMATION);
}

// Output that already goes somewhere (a file, a pipe) stays there.
bool Redirected(std::FILE* stream) {
    return GetFileType(GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE)) != FILE_TYPE_UNKNOWN;
}

struct MessagesWhereSeen {
    MessagesWhereSeen() {
        if (Redirected(stdout) && Redirected(stderr)) return;
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            if (!Redirected(stdout)) std::freopen("CONOUT$", "w", stdout);
            if (!Redirected(stderr)) std::freopen("CONOUT$", "w", stderr);
            return;
        }
        Collected = std::tmpfile();
        if (Collected == nullptr) return;
        int fd = _fileno(Collected);
        if (!Redirected(stdout)) _dup2(fd, _fileno(stdout));
        if (!Redirected(stderr)) _dup2(fd, _fileno(stderr));
        std::atexit(ShowCollectedMessages);
    }
} Installed;

}  // namespace

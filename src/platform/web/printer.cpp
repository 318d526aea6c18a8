// The printer as a download: what one print sends becomes the file
// REGFORM.TXT that the browser saves.
#include <emscripten.h>
#include <string>

#include "platform/web/internal.h"

namespace {

std::string Printed;

// clang-format off
EM_JS(void, OfferDownload, (const char* name, const char* data, int size), {
    const blob = new Blob([HEAPU8.slice(data, data + size)], {type: "text/plain"});
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    if (Module.onDownload) Module.onDownload(link.download, size);
});
// clang-format on

}  // namespace

bool BackendPrinterWrite(uint8_t byte) {
    Printed.push_back(static_cast<char>(byte));
    return true;
}

// The game sends a whole print between two idle steps.
void ServePrinter() {
    if (Printed.empty()) return;
    OfferDownload("REGFORM.TXT", Printed.data(), static_cast<int>(Printed.size()));
    Printed.clear();
}

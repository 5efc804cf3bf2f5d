#include "platform/backends/web/browser_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

// The stored text under key as a malloc'd string, or null.
// clang-format off
EM_JS(char*, ks_browser_storage_read, (const char* key), {
    try
    {
        const text = window.localStorage.getItem(UTF8ToString(key));
        if (text == null)
        {
            return 0;
        }
        const size = lengthBytesUTF8(text) + 1;
        const copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    }
    catch (e)
    {
        return 0;
    }
});
// clang-format on

// Null when stored, else the browser's reason as a malloc'd string.
// clang-format off
EM_JS(char*, ks_browser_storage_write, (const char* key, const char* text, int length), {
    try
    {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, length));
        return 0;
    }
    catch (e)
    {
        const reason = String((e && e.name) ? e.name + ": " + e.message : e);
        const size = lengthBytesUTF8(reason) + 1;
        const copy = _malloc(size);
        stringToUTF8(reason, copy, size);
        return copy;
    }
});
// clang-format on

namespace ks
{

namespace
{
struct FreeText
{
    void operator()(char* text) const { std::free(text); }
};
using BrowserText = std::unique_ptr<char, FreeText>;

std::string KeyOf(const std::filesystem::path& file)
{
    return "kickstand:" + file.string();
}
}  // namespace

bool RestoreFromBrowserStorage(const std::filesystem::path& file)
{
    const BrowserText text(ks_browser_storage_read(KeyOf(file).c_str()));
    if (!text)
    {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text.get();
    return static_cast<bool>(out);
}

FileWriteResult WriteToBrowserStorage(const std::filesystem::path& file, std::string_view text)
{
    // The page's own copy first, so the store reads what it wrote.
    FileWriteResult result = WriteFileAtomically(file, text);
    if (!result.Ok())
    {
        return result;
    }
    const BrowserText refusal(
        ks_browser_storage_write(KeyOf(file).c_str(), text.data(), static_cast<int>(text.size())));
    if (refusal)
    {
        result.error = "the browser did not store " + file.string() + ": " + refusal.get();
    }
    return result;
}

}  // namespace ks

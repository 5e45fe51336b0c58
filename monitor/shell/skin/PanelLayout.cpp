/*
 * Reads exactly count integers, each directly followed by a comma except the last, into scratch
 * storage. It copies them out only when all were read.
 */
#include "shell/skin/PanelLayout.h"

#include "shell/skin/SkinValues.h"

bool ParseSkinRect(const std::string& text, int out[], int count) {
    if (count < 1 || count > kMaxSkinRectNumbers) {
        return false;
    }
    int numbers[kMaxSkinRectNumbers];
    const char* at = text.c_str();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // For example, "1,2,3" with a count of 4 fails here at the missing fourth comma.
            if (*at != ',') {
                return false;
            }
            ++at;
        }
        if (!TakeSkinInt(&at, &numbers[i])) {
            return false;
        }
    }
    for (int i = 0; i < count; ++i) {
        out[i] = numbers[i];
    }
    return true;
}

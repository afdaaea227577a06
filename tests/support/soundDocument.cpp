#include "soundDocument.h"

#include "soundPdf.h"

std::string documentFault(const std::string& path, const ExpectedDocument& expected) {
    switch (expected.format) {
    case duoFormat::svg:
        return svgFault(path, expected.width, expected.height);
    case duoFormat::ps:
        return postScriptFault(path, false, expected.width, expected.height, expected.pages);
    case duoFormat::eps:
        return postScriptFault(path, true, expected.width, expected.height, 1);
    case duoFormat::png:
        return pngFault(path, expected.width, expected.height);
    case duoFormat::pdf:
        break;
    }
    return pdfFault(path, expected.pages);
}

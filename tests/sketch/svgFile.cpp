/*
 * Reads an SVG in two independent ways: readSvg parses it with libxml2 and copies out the root
 * element's name, namespace and size attributes, while renderSvg has rsvg-convert write a PNG and
 * decodes that into an Image. Neither throws on a bad file: the first returns ok false with an
 * error, the second an Image with nothing filled in.
 */
#include "svgFile.h"

#include "process.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <png.h>

#include <memory>
#include <vector>

namespace {

// xmlGetProp returns an allocated copy, which the unique_ptr releases once the string is built. An
// absent attribute and an empty one both give "".
std::string attribute(xmlNode* node, const char* name) {
    std::unique_ptr<xmlChar, decltype(xmlFree)> value(xmlGetProp(node, BAD_CAST name), xmlFree);
    return value ? reinterpret_cast<const char*>(value.get()) : "";
}

} // namespace

SvgDocument readSvg(const std::string& path) {
    SvgDocument svg;
    // No network and no entities expanded: the file is read as it stands.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadFile(path.c_str(), nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc) {
        const xmlError* error = xmlGetLastError();
        svg.error = error && error->message ? error->message : "not well-formed XML";
        return svg;
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) {
        svg.error = "no root element";
        return svg;
    }
    svg.rootName = reinterpret_cast<const char*>(root->name);
    if (root->ns && root->ns->href)
        svg.rootNamespace = reinterpret_cast<const char*>(root->ns->href);
    svg.width = attribute(root, "width");
    svg.height = attribute(root, "height");
    svg.viewBox = attribute(root, "viewBox");
    svg.version = attribute(root, "version");
    // Missing attributes don't count as failure: ok needs only a parsed document with a root.
    svg.ok = true;
    return svg;
}

Image renderSvg(const std::string& path, const std::string& png) {
    Image out;
    int status = 0;
    runCommand("rsvg-convert -f png -o '" + png + "' '" + path + "'", &status);
    if (status != 0)
        return out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str()))
        return out;
    // Without alpha: libpng composes what is transparent over white.
    image.format = PNG_FORMAT_RGB;
    const png_color white{255, 255, 255};
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows are packed without padding, so pixel i starts at byte 3 * i.
    if (!png_image_finish_read(&image, &white, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return out;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // Widened before multiplying, so that the product isn't computed in int.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = &rgb[3 * i];
        // Bytes 255, 128, 0 become 0xffff8000, opaque ARGB.
        out.pixels[i] = 0xff000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    return out;
}

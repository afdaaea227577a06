#include "documentRender.h"

#include "pngFile.h"
#include "process.h"
#include "scratch.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

// A renderer that has not finished by then is stuck, not slow: the
// gallery's pages take a tenth of a second.
const int renderTimeoutMs = 30000;

// The program's file as execve needs it, found along PATH.
std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

// The document's name for a renderer run in a folder of its own; never
// taken for an option.
std::string absolute(const std::string& path) {
    return std::filesystem::absolute(path).string();
}

// Runs the renderer to completion; its complaint, or "" when it exited 0
// and printed nothing, as both programs do when all is well.
std::string run(std::vector<std::string> argv, const std::string& workingDir) {
    const std::string program = findProgram(argv[0]);
    if (program.empty())
        return argv[0] + " is not on the PATH";
    argv[0] = program;
    ChildProcess child;
    if (!child.start(argv, workingDir))
        return "could not start " + program;
    const int status = child.waitForExit(renderTimeoutMs);
    const std::string said = child.out() + child.err();
    if (status < 0)
        return program + " did not exit normally within " + std::to_string(renderTimeoutMs) + " ms";
    if (status != 0)
        return program + " exited with status " + std::to_string(status) + ": " + said;
    if (!said.empty())
        return program + " said: " + said;
    return std::string();
}

// Appends the PNG at path to the rendering, or says why it could not.
bool addPage(Rendering& rendering, const std::string& path) {
    PngFile png = readPngFile(path);
    if (!png.ok()) {
        rendering.failure = "the rendered page " + path + " did not read back: " + png.error;
        return false;
    }
    rendering.pages.push_back(std::move(png.image));
    return true;
}

} // namespace

Rendering renderSvg(const std::string& path) {
    Rendering rendering;
    ScratchDir scratch;
    const std::string page = scratch / "page.png";
    rendering.failure =
        run({"rsvg-convert", "--format=png", "--output=" + page, absolute(path)}, scratch.path());
    if (rendering.ok())
        addPage(rendering, page);
    return rendering;
}

Rendering renderPostScript(const std::string& path, PostScriptKind kind) {
    Rendering rendering;
    ScratchDir scratch;
    // At one pixel a point, antialiased as a viewer shows the page and as
    // poppler renders a PDF: drawn at four times the size and scaled down,
    // for finer coverage than Ghostscript's own antialiasing gives at 72 dpi.
    // Ghostscript also widens every fill by a fraction of a pixel so thin
    // lines never drop out; the file holds no such widening (a 6 pixel ring
    // came out 5 % wider than poppler's), so it is turned off and the render
    // shows the file's own geometry.
    std::vector<std::string> argv = {"gs",
                                     "-q",
                                     "-dSAFER",
                                     "-dBATCH",
                                     "-dNOPAUSE",
                                     "-sDEVICE=png16m",
                                     "-r288",
                                     "-dDownScaleFactor=4",
                                     "-dTextAlphaBits=4",
                                     "-dGraphicsAlphaBits=4",
                                     "-sOutputFile=" + (scratch / "page-%d.png")};
    if (kind == PostScriptKind::encapsulated)
        argv.push_back("-dEPSCrop");
    argv.insert(argv.end(), {"-c", "0 0 .setfilladjust2", "-f", absolute(path)});
    rendering.failure = run(argv, scratch.path());
    if (!rendering.ok())
        return rendering;
    for (int n = 1; fileExists(scratch / ("page-" + std::to_string(n) + ".png")); ++n)
        if (!addPage(rendering, scratch / ("page-" + std::to_string(n) + ".png")))
            return rendering;
    if (rendering.pages.empty())
        rendering.failure = "Ghostscript rendered no page of " + path;
    return rendering;
}

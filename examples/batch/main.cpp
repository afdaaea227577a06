#include "batchApp.h"
#include "ofMain.h"

#include <cstdlib>
#include <string>

// batch [folder [count]]: count PDFs (100 unless given) and their contact
// sheet into folder ("batch" in the working directory unless given), with
// no window: it runs with no X server and no GL.
int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "batch";
    const int count = argc > 2 ? std::atoi(argv[2]) : 100;
    ofSetupHeadless(batchApp::pageSize, batchApp::pageSize);
    ofRunApp(new batchApp(folder, count));
    return 0;
}

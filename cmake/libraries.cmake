# The kit and the drawing context, with what they need from the system.
# Included by the main build and by the fuzzer's own clang build, so both
# compile the same sources; each sets its compile options first.
get_filename_component(VORLIN_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(X11 REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-pdf)
pkg_check_modules(GLUT REQUIRED IMPORTED_TARGET glut)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)

# The kit: window, loop, screen drawing.
add_library(kit STATIC
  ${VORLIN_ROOT}/libs/kit/ofAppGlutWindow.cpp
  ${VORLIN_ROOT}/libs/kit/ofAppRunner.cpp
  ${VORLIN_ROOT}/libs/kit/ofBitmapFont.cpp
  ${VORLIN_ROOT}/libs/kit/ofGraphicsState.cpp
  ${VORLIN_ROOT}/libs/kit/ofMath.cpp
  ${VORLIN_ROOT}/libs/kit/ofPrimitives.cpp
  ${VORLIN_ROOT}/libs/kit/ofShape.cpp
  ${VORLIN_ROOT}/libs/kit/ofUtils.cpp
)
target_include_directories(kit
  PUBLIC ${VORLIN_ROOT}/libs/kit
  # The kit's shared state and helpers: for its own sources only.
  PRIVATE ${VORLIN_ROOT}/libs/kit/internal)
target_link_libraries(kit PUBLIC PkgConfig::GLUT PkgConfig::GLU OpenGL::GL OpenGL::GLX X11::X11)

# The drawing context, mirrored to the screen and to a PDF.
add_library(duoCanvas OBJECT
  ${VORLIN_ROOT}/addons/duoCanvas/duoArc.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoCanvas.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPdfFile.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoUtf8.cpp
)
target_include_directories(duoCanvas PUBLIC ${VORLIN_ROOT}/addons/duoCanvas)
target_link_libraries(duoCanvas PUBLIC kit PkgConfig::CAIRO)

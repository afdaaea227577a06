# The kit and the drawing context, with what they need from the system.
# Included by the main build and by the fuzzer's own clang build, so both
# compile the same sources; each sets its compile options first.
get_filename_component(VORLIN_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/flags.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/dependencies.cmake)

# The kit: window, loop, screen drawing.
add_library(kit STATIC
  ${VORLIN_ROOT}/libs/kit/kitBatch.cpp
  ${VORLIN_ROOT}/libs/kit/kitFill.cpp
  ${VORLIN_ROOT}/libs/kit/kitWindowLoss.cpp
  ${VORLIN_ROOT}/libs/kit/ofAppGlutWindow.cpp
  ${VORLIN_ROOT}/libs/kit/ofAppRunner.cpp
  ${VORLIN_ROOT}/libs/kit/ofBitmapFont.cpp
  ${VORLIN_ROOT}/libs/kit/ofColor.cpp
  ${VORLIN_ROOT}/libs/kit/ofEvents.cpp
  ${VORLIN_ROOT}/libs/kit/ofLog.cpp
  ${VORLIN_ROOT}/libs/kit/ofDevice.cpp
  ${VORLIN_ROOT}/libs/kit/ofGraphicsNames.cpp
  ${VORLIN_ROOT}/libs/kit/ofGraphicsState.cpp
  ${VORLIN_ROOT}/libs/kit/ofGraphicsToday.cpp
  ${VORLIN_ROOT}/libs/kit/ofMath.cpp
  ${VORLIN_ROOT}/libs/kit/ofNoise.cpp
  ${VORLIN_ROOT}/libs/kit/ofPrimitives.cpp
  ${VORLIN_ROOT}/libs/kit/ofShape.cpp
  ${VORLIN_ROOT}/libs/kit/ofTransform.cpp
  ${VORLIN_ROOT}/libs/kit/ofUtils.cpp
  ${VORLIN_ROOT}/libs/kit/internal/kitGlDevice.cpp
  # clipping
  ${VORLIN_ROOT}/libs/kit/ofClip.cpp
  ${VORLIN_ROOT}/libs/kit/internal/kitGlClip.cpp
  # A stroke's triangles cut to what can reach the window.
  ${VORLIN_ROOT}/libs/kit/kitStrokeCut.cpp
)
# Images: ofImage, its pixels, their decoding and the window's textures.
target_sources(kit PRIVATE
  ${VORLIN_ROOT}/libs/kit/ofImage.cpp
  ${VORLIN_ROOT}/libs/kit/ofPixels.cpp
  ${VORLIN_ROOT}/libs/kit/internal/kitGlDeviceImage.cpp
  ${VORLIN_ROOT}/libs/kit/internal/kitImage.cpp
  ${VORLIN_ROOT}/libs/kit/internal/kitImageSize.cpp
  ${VORLIN_ROOT}/libs/kit/internal/kitJpegCodec.cpp
  ${VORLIN_ROOT}/libs/kit/internal/kitPngCodec.cpp
)
target_link_libraries(kit PRIVATE PkgConfig::VORLIN_PNG PkgConfig::VORLIN_JPEG PkgConfig::VORLIN_EXIF)
add_library(vorlin::kit ALIAS kit)
target_compile_features(kit PUBLIC cxx_std_17)
target_include_directories(kit
  PUBLIC
    $<BUILD_INTERFACE:${VORLIN_ROOT}/libs/kit>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/vorlin>
  # The kit's shared state and helpers: for its own sources only.
  PRIVATE ${VORLIN_ROOT}/libs/kit/internal)
# GL/gl.h declares glWindowPos2d, the GL 1.4 call the kit places text with,
# only under GL_GLEXT_PROTOTYPES. Private to the kit's own sources, so no
# app, addon or test gets the extension prototypes without asking for them.
target_compile_definitions(kit PRIVATE GL_GLEXT_PROTOTYPES)
target_link_libraries(kit
  PUBLIC PkgConfig::VORLIN_GLUT PkgConfig::VORLIN_GLU OpenGL::GL
  PRIVATE OpenGL::GLX X11::X11)
target_link_libraries(kit PUBLIC PkgConfig::VORLIN_GLM)
# Stroke styles: caps, joins, the mitre limit and dashes.
target_sources(kit PRIVATE ${VORLIN_ROOT}/libs/kit/ofStrokeStyle.cpp)

# Today's geometry types: rectangles, polylines and paths, drawn through the
# kit's devices as its shapes are.
target_sources(kit PRIVATE
  ${VORLIN_ROOT}/libs/kit/kitContours.cpp
  ${VORLIN_ROOT}/libs/kit/ofPath.cpp
  ${VORLIN_ROOT}/libs/kit/ofPolyline.cpp
  ${VORLIN_ROOT}/libs/kit/ofRectangle.cpp
)

# Fills by the winding rules other than non-zero, which the devices take
# alone: Clipper turns a shape into the contours that fill the same by
# non-zero.
target_sources(kit PRIVATE ${VORLIN_ROOT}/libs/kit/kitWinding.cpp)
target_link_libraries(kit PRIVATE PkgConfig::VORLIN_POLYCLIPPING)

# The version is the one on the top CMakeLists.txt's project() line; the
# fuzzer, a project of its own, reads it from there.
if(PROJECT_NAME STREQUAL "vorlin")
  set(VORLIN_VERSION ${PROJECT_VERSION})
else()
  file(STRINGS ${VORLIN_ROOT}/CMakeLists.txt VORLIN_PROJECT_LINE REGEX "^project\\(vorlin VERSION ")
  string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" VORLIN_VERSION "${VORLIN_PROJECT_LINE}")
endif()
string(REPLACE "." ";" VORLIN_VERSION_PARTS "${VORLIN_VERSION}")
list(GET VORLIN_VERSION_PARTS 0 VORLIN_VERSION_MAJOR)
list(GET VORLIN_VERSION_PARTS 1 VORLIN_VERSION_MINOR)
list(GET VORLIN_VERSION_PARTS 2 VORLIN_VERSION_PATCH)
configure_file(${VORLIN_ROOT}/addons/duoCanvas/duoVersion.h.in
  ${PROJECT_BINARY_DIR}/include/duoVersion.h @ONLY)

# The canvas's file side: the recording in each format, the file it is
# written to, and the geometry and text it needs. No kit header, so no GL:
# its tests run without a display.
add_library(duoFileSide OBJECT
  ${VORLIN_ROOT}/addons/duoCanvas/duoArc.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoAtomicFile.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoBackend.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoFormat.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPage.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPdfBackend.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPng.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPngBackend.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPostScriptBackend.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoRecording.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoSvgBackend.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoSvgSize.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoTextRuns.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoUtf8.cpp
  # clipping
  ${VORLIN_ROOT}/addons/duoCanvas/duoClipArea.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoRecordingClip.cpp
  # images: each held once per document, and their rendering in SVG
  ${VORLIN_ROOT}/addons/duoCanvas/duoImageSurfaces.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoSvgImages.cpp
)
# The plotter's geometry engine: each pen's lines with hidden lines removed,
# fills hatched and the lines ordered, and the files that hold them; the
# polygon work is Clipper's.
target_sources(duoFileSide PRIVATE
  ${VORLIN_ROOT}/addons/duoCanvas/duoPlot.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPlotGeometry.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPlotOrder.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPlotter.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPlotWriters.cpp
)
target_link_libraries(duoFileSide PUBLIC PkgConfig::VORLIN_POLYCLIPPING)
# A recording on a plotter page: what it draws taken from cairo for the
# engine, the backends of its files, and a plot's figures as end() gives
# them.
target_sources(duoFileSide PRIVATE
  ${VORLIN_ROOT}/addons/duoCanvas/duoPlotBackend.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPlotCapture.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoPlotText.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoSaveResult.cpp
)
target_compile_features(duoFileSide PUBLIC cxx_std_17)
# kitMath.h, the numbers the kit and the canvas share, from the kit's
# internal folder: GL-free, and for the canvas's own sources only.
target_include_directories(duoFileSide PUBLIC $<BUILD_INTERFACE:${VORLIN_ROOT}/addons/duoCanvas>
  PRIVATE ${PROJECT_BINARY_DIR}/include ${VORLIN_ROOT}/libs/kit/internal)
target_link_libraries(duoFileSide PUBLIC PkgConfig::VORLIN_CAIRO PkgConfig::VORLIN_PNG)
# clipping: the union of a clip's shapes
target_link_libraries(duoFileSide PUBLIC PkgConfig::VORLIN_POLYCLIPPING)

# The drawing context, mirrored to the screen and to a document (PDF, SVG,
# PostScript, EPS or PNG): the screen side, and the file side's objects
# within the same archive.
add_library(duoCanvas STATIC
  ${VORLIN_ROOT}/addons/duoCanvas/duoCanvas.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoFileDevice.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoScreenDevice.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoKitDevice.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoRecorder.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoScreenText.cpp
  # Small glyphs on screen as coverage quads.
  ${VORLIN_ROOT}/addons/duoCanvas/duoGlyphAtlas.cpp
  ${VORLIN_ROOT}/addons/duoCanvas/duoVersion.cpp
  $<TARGET_OBJECTS:duoFileSide>
)
add_library(vorlin::duoCanvas ALIAS duoCanvas)
target_include_directories(duoCanvas PUBLIC
  $<BUILD_INTERFACE:${VORLIN_ROOT}/addons/duoCanvas>
  $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/vorlin>)
target_include_directories(duoCanvas PRIVATE ${VORLIN_ROOT}/libs/kit/internal)
target_link_libraries(duoCanvas PUBLIC kit PkgConfig::VORLIN_CAIRO PRIVATE PkgConfig::VORLIN_PNG)
# The file side's objects above need Clipper: a clip's union of shapes and
# the plotter's geometry.
target_link_libraries(duoCanvas PUBLIC PkgConfig::VORLIN_POLYCLIPPING)
# A plot's single-stroke text, in the archive too.
target_link_libraries(duoFileSide PUBLIC vorlin_hersheyfont)
target_link_libraries(duoCanvas PRIVATE vorlin_hersheyfont)
# Plotter pens in the kit's own calls, and the window's preview of a plot.
target_sources(kit PRIVATE ${VORLIN_ROOT}/libs/kit/ofPen.cpp)
target_sources(duoCanvas PRIVATE ${VORLIN_ROOT}/addons/duoCanvas/duoPlotPreview.cpp)
vorlin_flags(kit duoFileSide duoCanvas)

# Headers an app or addon includes, and those they include: the canvas's
# file side and the kit's internal/ folder are not among them.
set(VORLIN_PUBLIC_HEADERS
  ${VORLIN_ROOT}/addons/duoCanvas/duoCanvas.h
  ${VORLIN_ROOT}/addons/duoCanvas/duoPage.h
  ${VORLIN_ROOT}/addons/duoCanvas/duoPlot.h
  ${VORLIN_ROOT}/addons/duoCanvas/duoRecorder.h
  ${VORLIN_ROOT}/addons/duoCanvas/duoRgba.h
  ${VORLIN_ROOT}/addons/duoCanvas/duoSaveResult.h
  ${PROJECT_BINARY_DIR}/include/duoVersion.h
)
file(GLOB VORLIN_KIT_HEADERS ${VORLIN_ROOT}/libs/kit/*.h)
list(APPEND VORLIN_PUBLIC_HEADERS ${VORLIN_KIT_HEADERS})

# What the kit and the drawing context need from the system. Shared by the
# build and by the installed package's config file, so a project using the
# installed libraries finds the same libraries under the same target names.
#
# The targets are prefixed so they cannot clash with a caller's own
# pkg-config targets, and made global so that every directory of a project
# that adds this one with add_subdirectory sees them.
find_package(PkgConfig REQUIRED)
set(vorlin_found_before)
foreach(imported OpenGL::GL OpenGL::GLX X11::X11)
  if(TARGET ${imported})
    list(APPEND vorlin_found_before ${imported})
  endif()
endforeach()
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(X11 REQUIRED)
# A target a caller made already is visible to us and stays the caller's.
foreach(imported OpenGL::GL OpenGL::GLX X11::X11)
  get_target_property(vorlin_global ${imported} IMPORTED_GLOBAL)
  if(NOT vorlin_global AND NOT imported IN_LIST vorlin_found_before)
    set_target_properties(${imported} PROPERTIES IMPORTED_GLOBAL TRUE)
  endif()
endforeach()
if(NOT TARGET PkgConfig::VORLIN_CAIRO)
  pkg_check_modules(VORLIN_CAIRO REQUIRED IMPORTED_TARGET GLOBAL
    cairo cairo-pdf cairo-svg cairo-ps)
  pkg_check_modules(VORLIN_PNG REQUIRED IMPORTED_TARGET GLOBAL libpng)
  pkg_check_modules(VORLIN_GLUT REQUIRED IMPORTED_TARGET GLOBAL glut)
  pkg_check_modules(VORLIN_GLU REQUIRED IMPORTED_TARGET GLOBAL glu)
  # Images: the kit's decoding and encoding.
  pkg_check_modules(VORLIN_JPEG REQUIRED IMPORTED_TARGET GLOBAL libjpeg)
  pkg_check_modules(VORLIN_EXIF REQUIRED IMPORTED_TARGET GLOBAL libexif)
endif()
# Clipper, the plotter's polygon clipping and offsetting.
if(NOT TARGET PkgConfig::VORLIN_POLYCLIPPING)
  pkg_check_modules(VORLIN_POLYCLIPPING REQUIRED IMPORTED_TARGET GLOBAL polyclipping)
endif()
# The Hershey fonts' reader (libhersheyfont, no pkg-config file of its own),
# for a plot's single-stroke text.
if(NOT TARGET vorlin_hersheyfont)
  find_library(VORLIN_HERSHEYFONT_LIBRARY hersheyfont REQUIRED)
  find_path(VORLIN_HERSHEYFONT_INCLUDE_DIR hersheyfont.h REQUIRED)
  add_library(vorlin_hersheyfont UNKNOWN IMPORTED GLOBAL)
  set_target_properties(vorlin_hersheyfont PROPERTIES
    IMPORTED_LOCATION ${VORLIN_HERSHEYFONT_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${VORLIN_HERSHEYFONT_INCLUDE_DIR})
endif()
# glm, the vector types the kit's public headers use beside its own
# (ofVec2f and ofVec3f convert to and from glm::vec2 and glm::vec3), so an
# app that includes the kit finds it too.
if(NOT TARGET PkgConfig::VORLIN_GLM)
  pkg_check_modules(VORLIN_GLM REQUIRED IMPORTED_TARGET GLOBAL glm)
endif()
# Clipper (polyclipping): the union of a clip's shapes, the plotter's
# geometry, and the kit's fills by winding rules other than non-zero; a
# static kit's users link it too.
if(NOT TARGET PkgConfig::VORLIN_POLYCLIPPING)
  pkg_check_modules(VORLIN_POLYCLIPPING REQUIRED IMPORTED_TARGET GLOBAL polyclipping)
endif()

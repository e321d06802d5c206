# The layers, kept by the build rather than by habit.
#
# Sources include headers by their folder ("engine/RtfDocument.h"). The source root itself is
# never an include folder: every library gets an include root of its own in the build tree that
# holds links to the headers of its folder and nothing else, and hands it on (PUBLIC) to what
# links it. A library therefore sees its own headers and those of the libraries below it; a
# header of a layer above, or of a neighbour it does not link, is simply not found.

# orvane_include_root(<target> <PUBLIC|PRIVATE> <folder>...): the target's include root, with a
# link to every header directly in each folder (relative to the source root). Headers added
# later are picked up when the build notices the folder changed.
function(orvane_include_root target scope)
  set(root "${PROJECT_BINARY_DIR}/include/${target}")
  file(REMOVE_RECURSE "${root}")
  foreach(folder IN LISTS ARGN)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    file(MAKE_DIRECTORY "${root}/${folder}")
    foreach(header IN LISTS headers)
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${header}" "${root}/${header}" SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# Which of our libraries each library may link. A library missing here, or a link not listed,
# stops the configuration: changing the layers is a decision, made in this table.
set(ORVANE_ALLOWED_LINKS
  "orvane_platform:"
  "orvane_capture:orvane_platform"
  "orvane_engine:orvane_platform"
  "orvane_office2pdf:orvane_platform"
  "orvane_pipeline:orvane_capture,orvane_engine,orvane_office2pdf,orvane_platform"
  "orvane_cli_common:"
  "orvane_app:orvane_pipeline,orvane_cli_common"
  "orvane_office2pdf_cli:orvane_office2pdf,orvane_cli_common"
  "orvane_desktop:orvane_app,orvane_office2pdf"
)
set(ORVANE_LIBRARY_FOLDERS platform capture engine office2pdf pipeline app app/desktop)

# Sets <out> to the libraries <target> may link, or to "unlisted" when the table lacks it.
function(orvane_allowed_links target out)
  set(result "unlisted")
  foreach(row IN LISTS ORVANE_ALLOWED_LINKS)
    string(REPLACE ":" ";" row "${row}")
    list(GET row 0 name)
    if(name STREQUAL target)
      set(result "")
      list(LENGTH row fields)
      if(fields GREATER 1)
        list(GET row 1 result)
        string(REPLACE "," ";" result "${result}")
      endif()
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Appends to <problems_var> every include folder of <target> that reaches around the layers: a
# folder of the project's trees other than the include roots of the target itself and of the
# libraries it may link (the project root would show every header). Folders outside the
# project (Poppler's, Qt's) are the system's business.
function(orvane_check_include_folders target allowed problems_var)
  set(problems "${${problems_var}}")
  set(roots "${PROJECT_BINARY_DIR}/include/")
  get_target_property(folders ${target} INCLUDE_DIRECTORIES)
  get_target_property(interface_folders ${target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(folder IN LISTS folders interface_folders)
    string(REGEX REPLACE "^\\$<BUILD_INTERFACE:(.*)>$" "\\1" folder "${folder}")
    if(folder MATCHES "-NOTFOUND$" OR folder STREQUAL "")
      continue()
    endif()
    cmake_path(NORMAL_PATH folder)
    string(FIND "${folder}/" "${roots}" at_roots)
    string(FIND "${folder}/" "${PROJECT_SOURCE_DIR}/" at_source)
    string(FIND "${folder}/" "${PROJECT_BINARY_DIR}/" at_binary)
    if(at_roots EQUAL 0)
      string(LENGTH "${roots}" skip)
      string(SUBSTRING "${folder}" ${skip} -1 owner)
      string(REGEX REPLACE "/.*" "" owner "${owner}")
      if(NOT owner STREQUAL target AND NOT owner IN_LIST allowed)
        string(APPEND problems "\n  ${target} includes the headers of ${owner} (${folder})")
      endif()
    elseif(at_source EQUAL 0 OR at_binary EQUAL 0)
      string(APPEND problems "\n  ${target} includes ${folder}, which is no include root")
    endif()
  endforeach()
  set(${problems_var} "${problems}" PARENT_SCOPE)
endfunction()

# Compares the links and include folders of every library in the library folders with the table above.
function(orvane_check_layer_links)
  set(problems "")
  foreach(folder IN LISTS ORVANE_LIBRARY_FOLDERS)
    get_property(targets DIRECTORY "${PROJECT_SOURCE_DIR}/${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "_LIBRARY$")
        continue()
      endif()
      orvane_allowed_links(${target} allowed)
      if(allowed STREQUAL "unlisted")
        string(APPEND problems "\n  ${target} (in ${folder}/) is not in the table")
        continue()
      endif()
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
      # Private links of a static library reach its users as $<LINK_ONLY:...>.
      list(TRANSFORM interface_links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
      list(APPEND links ${interface_links})
      list(REMOVE_DUPLICATES links)
      foreach(link IN LISTS links)
        if(TARGET "${link}" AND link MATCHES "^orvane_" AND NOT link IN_LIST allowed)
          string(APPEND problems "\n  ${target} links ${link}")
        endif()
      endforeach()
      orvane_check_include_folders(${target} "${allowed}" problems)
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Links or include folders outside the layers (cmake/OrvaneLayers.cmake lists the allowed links):${problems}")
  endif()
endfunction()

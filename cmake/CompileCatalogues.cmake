# Compiles the translators' catalogues (po/*.po, the languages of po/LINGUAS) into a C++ source of
# tables for present/catalogues.h, so that no front end needs a gettext library at run time.
#   cmake -DPO_DIR=<po folder> -DOUTPUT=<file.cpp> [-DFUNCTION=<name>] -P CompileCatalogues.cmake
# FUNCTION names the function that returns the tables (compiledCatalogues by default; the tests
# compile catalogues of their own under another name).
# Only translated entries go in: a fuzzy or empty one falls back to the text as designed. A .po
# writes its strings in C's escapes, so they are copied into C++ literals as they stand.

cmake_minimum_required(VERSION 3.25)

# CMake lists split at ';' and treat brackets specially: hide both behind control characters, which
# a catalogue's text never holds, while the file is cut into lines.
string(ASCII 1 semicolon)
string(ASCII 2 open)
string(ASCII 3 close)

function(po_lines file out)
  file(READ ${file} text)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text};" PARENT_SCOPE)
endfunction()

function(restored text out)
  string(REPLACE "${semicolon}" ";" text "${text}")
  string(REPLACE "${open}" "[" text "${text}")
  string(REPLACE "${close}" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One catalogue's entries as C++ initialisers, and whether its header calls it complete.
function(compile_catalogue file entries_out complete_out)
  po_lines(${file} lines)
  set(entries "")
  set(complete false)
  set(field "")
  set(context "")
  set(has_context OFF)
  set(id "")
  set(str "")
  set(fuzzy OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^msgctxt \"(.*)\"$")
      set(field context)
      set(has_context ON)
      set(context "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^msgid \"(.*)\"$")
      set(field id)
      set(id "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^msgstr \"(.*)\"$")
      set(field str)
      set(str "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^\"(.*)\"$")
      if(field STREQUAL "context")
        string(APPEND context "${CMAKE_MATCH_1}")
      elseif(field STREQUAL "id")
        string(APPEND id "${CMAKE_MATCH_1}")
      elseif(field STREQUAL "str")
        string(APPEND str "${CMAKE_MATCH_1}")
      endif()
    elseif(line MATCHES "^#,.*fuzzy")
      set(fuzzy ON)
    elseif(line STREQUAL "")
      # The end of an entry.
      if(field STREQUAL "str")
        if(id STREQUAL "")
          if(str MATCHES "X-Sonicle2-Complete: *yes")
            set(complete true)
          endif()
        elseif(NOT fuzzy AND NOT str STREQUAL "")
          if(has_context)
            set(key "\"${context}\" \"\\004\" \"${id}\"")
          else()
            set(key "\"${id}\"")
          endif()
          string(APPEND entries "    {${key},\n     \"${str}\"},\n")
        endif()
      endif()
      set(field "")
      set(context "")
      set(has_context OFF)
      set(id "")
      set(str "")
      set(fuzzy OFF)
    endif()
  endforeach()
  restored("${entries}" entries)
  set(${entries_out} "${entries}" PARENT_SCOPE)
  set(${complete_out} ${complete} PARENT_SCOPE)
endfunction()

if(NOT DEFINED FUNCTION)
  set(FUNCTION compiledCatalogues)
endif()
file(STRINGS ${PO_DIR}/LINGUAS linguas REGEX "^[a-zA-Z_]+$")
set(tables "")
set(list "")
foreach(language IN LISTS linguas)
  compile_catalogue(${PO_DIR}/${language}.po entries complete)
  if(entries STREQUAL "")
    string(APPEND list "    {\"${language}\", ${complete}, {}},  // nothing translated yet\n")
  else()
    string(APPEND tables "constexpr CatalogueEntry k_${language}[] = {\n${entries}};\n\n")
    string(APPEND list "    {\"${language}\", ${complete}, k_${language}},\n")
  endif()
endforeach()

set(source "// Written by cmake/CompileCatalogues.cmake from po/*.po when the program is built: do not edit.
#include \"present/catalogues.h\"

namespace sonicle2 {
namespace {

${tables}constexpr Catalogue kCatalogues[] = {
${list}};

}  // namespace

std::span<const Catalogue> ${FUNCTION}() {
    return kCatalogues;
}

}  // namespace sonicle2
")
# Rewritten only when it changes, so that a touched catalogue with the same entries rebuilds nothing.
# (Written as it stands: no @VARIABLE@ of a translation is replaced.)
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

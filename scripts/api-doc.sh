#!/usr/bin/env bash
# Makes docs/API.md from the /// comments in the public headers, so the
# reference is written once, beside the code it describes.
#   scripts/api-doc.sh            rewrite docs/API.md
#   scripts/api-doc.sh --check    fail, showing the difference, when the
#                                 committed docs/API.md is not what the
#                                 headers make (the suite runs this)
#
# What the headers follow for it: a /// block directly above one or more
# declarations (no blank line between them) documents them together; a ///
# block followed by a blank line speaks for the whole header. A documented
# class becomes a heading over its documented public members; a documented
# struct, or an enum over several lines, is shown whole. Inline bodies are
# left out; private and protected members never appear. Comment lines
# indented by two spaces or more are code.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

headers() {
  # The canvas first, then the kit, each in a fixed order: the ones users
  # meet first, then the rest as the folder sorts them.
  local first=(addons/duoCanvas/duoCanvas.h addons/duoCanvas/duoPage.h
               addons/duoCanvas/duoPlot.h addons/duoCanvas/duoRecorder.h addons/duoCanvas/duoSaveResult.h
               addons/duoCanvas/duoVersion.h.in libs/kit/ofMain.h
               libs/kit/ofAppRunner.h libs/kit/ofBaseApp.h libs/kit/ofGraphics.h)
  local f
  for f in "${first[@]}"; do echo "$f"; done
  for f in $(cd "$root" && LC_ALL=C ls libs/kit/*.h); do
    case " ${first[*]} " in *" $f "*) ;; *) echo "$f" ;; esac
  done
}

generate() {
  cat <<'EOF'
# API reference

Made by `scripts/api-doc.sh` from the `///` comments in the public headers;
edit the comments, then run the script. "Screen" is the window, drawn
through the kit; "file" is the recording open between `begin` and `end`,
in whichever format its name chose.
EOF
  local f
  for f in $(headers); do
    (cd "$root" && awk -v file="$f" -f /dev/fd/3 "$f") 3<<'AWK'
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }

# Braces outside comments and strings.
function code_of(line) {
    sub(/\/\/.*$/, "", line)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
    return line
}
function count(s, ch,    n, i) {
    n = 0
    for (i = 1; i <= length(s); i++) if (substr(s, i, 1) == ch) n++
    return n
}

function header_title() {
    if (titled) return
    name = file; sub(/.*\//, "", name); sub(/\.in$/, "", name)
    printf "\n## %s\n", name
    titled = 1
}

# The comment's lines as Markdown: lines indented two spaces or more are
# code, the rest prose.
function print_doc(    i, incode, l) {
    incode = 0
    for (i = 1; i <= ndoc; i++) {
        l = doc[i]
        if (l ~ /^  /) {
            if (!incode) { print (i > 1 && doc[i - 1] != "" ? "\n```cpp" : "```cpp"); incode = 1 }
            sub(/^  /, "", l); sub(/^  /, "", l)
            print l
        } else {
            if (incode) { print "```\n"; incode = 0 }
            print l
        }
    }
    if (incode) print "```"
}

function flush_group() {
    if (ndoc > 0 && ndecl > 0 && public_here()) {
        header_title()
        print "\n```cpp"
        for (i = 1; i <= ndecl; i++) print decl[i]
        print "```\n"
        print_doc()
    }
    ndoc = 0; ndecl = 0; pending = ""
}

function with_note(s) { return trailing == "" ? s : s "  " trailing }

function public_here() { return depth == 0 || access[depth] == "public" }

# A declaration without its body, initialisers or default-member braces.
function declaration(s,    cut) {
    s = trim(s)
    if (s ~ /^enum/ || s ~ /^#/) return s
    cut = index(s, "{")
    if (cut > 0) {
        s = trim(substr(s, 1, cut - 1))
        # A constructor's initialisers are its body's business.
        if (match(s, /\) *: *[A-Za-z_]+\(/)) s = substr(s, 1, RSTART)
        s = s ";"
    }
    gsub(/  +/, " ", s)
    return s
}

BEGIN { depth = 0; level[0] = 0; braces = 0; ndoc = 0; ndecl = 0; titled = 0; skip_to = -1 }

{
    raw = $0
    # A configured header shows what its placeholders stand for.
    gsub(/@VORLIN_VERSION@/, "major.minor.patch", raw)
    gsub(/@VORLIN_VERSION_MAJOR@/, "major", raw)
    gsub(/@VORLIN_VERSION_MINOR@/, "minor", raw)
    gsub(/@VORLIN_VERSION_PATCH@/, "patch", raw)
    line = trim(raw)
    code = code_of(raw)
    opens = count(code, "{"); closes = count(code, "}")
}

# Inside a body (an inline function's, a private member's), until it ends.
skip_to >= 0 {
    braces += opens - closes
    if (braces <= skip_to) skip_to = -1
    next
}

# A struct shown whole: every line until its closing brace.
in_struct {
    struct_text = struct_text "\n" raw
    braces += opens - closes
    if (braces <= struct_base) {
        # The declarations right after it share its comment.
        in_struct = 0
        if (ndoc > 0) decl[++ndecl] = struct_text
    }
    next
}

# The end of a class: back to the level around it.
depth > 0 && line ~ /^};/ && braces + opens - closes == level[depth] {
    flush_group()
    braces += opens - closes
    depth--
    next
}

line ~ /^(public|private|protected):$/ {
    flush_group()
    access[depth] = substr(line, 1, length(line) - 1)
    next
}

line ~ /^\/\/\// {
    if (ndecl > 0) flush_group()
    text = raw; sub(/^[ \t]*\/\/\/ ?/, "", text)
    doc[++ndoc] = text
    next
}

line == "" {
    # A comment with a blank line after it speaks for the header.
    if (ndoc > 0 && ndecl == 0 && depth == 0 && pending == "") {
        header_title()
        print ""
        print_doc()
        ndoc = 0
    }
    flush_group()
    next
}

# Other comments end a group.
line ~ /^\/\// { flush_group(); next }

# An enum over several lines is shown whole, as a struct is.
line ~ /^enum( class)? [A-Za-z_]+[^;]*\{$/ && pending == "" {
    in_struct = 1; struct_base = braces; struct_text = raw
    braces += opens - closes
    next
}

# A class or struct opening here.
(line ~ /^(class|struct) [A-Za-z_]+[^;]*\{$/ || line ~ /^(class|struct) [A-Za-z_]+[^;(]*$/) && pending == "" {
    kind = line; sub(/ .*/, "", kind)
    cname = line; sub(/^(class|struct) /, "", cname); sub(/[ :{].*$/, "", cname)
    if (kind == "struct") {
        in_struct = 1; struct_base = braces; struct_text = raw
        braces += opens - closes
        next
    }
    if (ndoc > 0 && public_here()) {
        header_title()
        printf "\n### class %s\n\n", cname
        print_doc()
    }
    ndoc = 0; ndecl = 0
    braces += opens - closes
    depth++
    level[depth] = braces - 1
    access[depth] = "private"
    next
}

# A declaration, possibly over several lines, and perhaps with a body.
{
    if (!public_here()) {
        ndoc = 0
        braces += opens - closes
        if (opens > closes) skip_to = braces - (opens - closes)
        next
    }
    # Of the preprocessor's lines only the macros are declarations.
    if (line ~ /^#/) {
        if (line ~ /^#define/ && ndoc > 0) decl[++ndecl] = line
        next
    }
    # The check for a declaration's end reads the code; a comment after it
    # is kept beside it.
    stmt = trim(code)
    if (match(raw, /[;{}] *\/\/.*$/)) {
        note = substr(raw, RSTART + 1); sub(/^ +/, "", note)
        trailing = (trailing == "" ? note : trailing " " note)
    }
    pending = (pending == "" ? stmt : pending " " stmt)
    braces += opens - closes
    if (opens > closes) {
        # A body of several lines: what follows its opening is skipped.
        skip_to = braces - (opens - closes)
        if (ndoc > 0) decl[++ndecl] = with_note(declaration(pending))
        pending = ""; trailing = ""
        next
    }
    if (pending ~ /[;}]$/) {
        if (ndoc > 0) decl[++ndecl] = with_note(declaration(pending))
        pending = ""; trailing = ""
    }
}

END { flush_group() }
AWK
  done
}

case ${1:-} in
  --check)
    if ! diff -u "$root/docs/API.md" <(generate); then
      echo "docs/API.md is not what the headers' /// comments make: run scripts/api-doc.sh" >&2
      exit 1
    fi
    ;;
  "")
    generate >"$root/docs/API.md"
    ;;
  *)
    echo "usage: scripts/api-doc.sh [--check]" >&2
    exit 2
    ;;
esac

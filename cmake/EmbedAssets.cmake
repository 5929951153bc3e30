# Turns every file under ROOT into a byte array the game can look up by its
# relative path, so the shipped program needs no data directory.
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.json)
list(SORT files)
set(body "")
set(table "")
set(i 0)
foreach(f IN LISTS files)
  file(READ ${ROOT}/${f} hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR n "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "static const unsigned char kAsset${i}[] = {${bytes}0x00};\n")
  string(APPEND table "  {\"${f}\", reinterpret_cast<const char*>(kAsset${i}), ${n}},\n")
  math(EXPR i "${i} + 1")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated at build time from assets/.\n#include \"platform/Assets.h\"\nnamespace ew {\n${body}\nconst EmbeddedAsset kEmbeddedAssets[] = {\n${table}  {nullptr, nullptr, 0}\n};\n}  // namespace ew\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)

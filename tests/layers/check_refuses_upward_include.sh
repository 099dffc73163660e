#!/bin/sh
# Runs tools/dev/check-layers.sh on scratch copies of the engine, the
# platform layers, the app and the tool, each with one include planted, and checks that it refuses exactly
# the ones the level table (and the tool's printer rule) forbids, naming the
# file and the include.
set -eu
src=${1:?usage: check_refuses_upward_include.sh SOURCE_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
failures=0

fresh_copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/tools/dev"
  cp -R "$src/Engine" "$scratch/tree/Engine"
  cp -R "$src/Platform" "$scratch/tree/Platform"
  cp -R "$src/tools/kelmo" "$scratch/tree/tools/kelmo"
  mkdir -p "$scratch/tree/App"
  cp -R "$src/App/Classes" "$src/App/OtherSources" "$src/App/Generators" "$src/App/Levels.txt" "$scratch/tree/App/"
  cp "$src/tools/dev/check-layers.sh" "$scratch/tree/tools/dev/"
}

# case WHAT FILE INCLUDE EXPECT(pass|fail)
check_case() {
  what=$1 file=$2 include=$3 expect=$4
  fresh_copy
  mkdir -p "$(dirname "$scratch/tree/$file")"
  printf '#include "%s"\n' "$include" >>"$scratch/tree/$file"
  if "$scratch/tree/tools/dev/check-layers.sh" "$scratch/tree" >"$scratch/out" 2>&1; then
    got=pass
  else
    got=fail
  fi
  if [ "$got" != "$expect" ]; then
    echo "FAIL $what: expected $expect, got $got" >&2
    sed 's/^/  /' "$scratch/out" >&2
    failures=$((failures + 1))
    return
  fi
  if [ "$expect" = fail ] && ! grep -F "$file" "$scratch/out" | grep -qF "$include"; then
    echo "FAIL $what: the refusal does not name $file and $include" >&2
    sed 's/^/  /' "$scratch/out" >&2
    failures=$((failures + 1))
  fi
}

# The tree as it is must pass, or the cases below prove nothing.
fresh_copy
if ! "$scratch/tree/tools/dev/check-layers.sh" "$scratch/tree" >"$scratch/out" 2>&1; then
  echo "FAIL the tree as checked out breaks its levels:" >&2
  cat "$scratch/out" >&2
  exit 1
fi

check_case "drawing model reaching a document model" \
  Engine/OfficeDocument/Drawing/KelmoObjectBase.cpp Engine/Presentation/Slide.h fail
check_case "drawing model reaching a format back-end" \
  Engine/OfficeDocument/Drawing/ShapeHelper.h Engine/PPT/PlaceholderAtom.h fail
check_case "foundation reaching up one level" \
  Engine/Base/XML/XMLTag.h Engine/OfficeBinary/OfficeBinaryInfo.h fail
check_case "document model reaching its own back-end" \
  Engine/Document/Tree/DocumentObject1.h Engine/DOCX/DOCXDocumentObject.h fail
check_case "two document models of one level" \
  Engine/Spreadsheet/Functions/Logical/AndFunctionHandler.h Engine/Document/Drawings/FloatingItem.h fail
check_case "the presentation model using slide text documents" \
  Engine/Presentation/SlideBase.h Engine/Document/Drawings/FloatingItem.h pass
check_case "two back-ends of one level" \
  Engine/DOCX/DOCXDocument.h Engine/PPTReaderWriter/PPTInfo.h fail
check_case "an area missing from the table" \
  Engine/OfficeDocument/Drawing/KelmoRect.h Engine/Charts/Chart.h fail
check_case "a new file in an area missing from the table" \
  Engine/Charts/Chart.h Engine/Base/XML/XMLTag.h fail
check_case "a back-end using the OOXML reader/writer" \
  Engine/PPTReaderWriter/PPTInfo.h Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h pass
check_case "the other area of the same group" \
  Engine/DocumentBase/DocumentBase.h Engine/Document/Drawings/ObjectAnchor.h pass
check_case "a back-end using a document model" \
  Engine/DOC/DOCDocument.h Engine/Document/Drawings/FloatingItem.h pass
check_case "a command of the tool reaching a format back-end" \
  tools/kelmo/DumpCommand.cpp Engine/XLSX/XLSXDocument.h fail
check_case "a tool header reaching a format's reader/writer" \
  tools/kelmo/ShapeViews.h Engine/PPTXReaderWriter/PPTXHelper.h fail
check_case "a per-format printer of the tool using its back-end" \
  tools/kelmo/Printers/XLSXPrinter.cpp Engine/XLSX/XLSXDocument.h pass
check_case "a command of the tool using the document service" \
  tools/kelmo/DumpCommand.cpp Engine/DocumentService/DocumentService.h pass
check_case "the engine reaching the app" \
  Engine/Base/XML/XMLTag.h App/Classes/iPhone/FontManager.h fail
check_case "a platform layer reaching the app" \
  Platform/Foundation/RunLoop.cpp App/Classes/Animations/Jub/ObjectAdditions.h fail
check_case "a new platform layer reaching the app" \
  Platform/Text/FontCollection.cpp App/Classes/iPhone/SharedHelpers.h fail

check_case "the engine reaching the app's graphics layer" \
  Engine/Base/XML/XMLTag.h Platform/Graphics/GraphicsContext.h fail
check_case "the engine reaching the UI layer" \
  Engine/Spreadsheet/Workbook.cpp Platform/UI/UIView.h fail
check_case "the engine using the foundation and crypto layers" \
  Engine/OfficeDocument/Drawing/KelmoRect.h Platform/Crypto/CryptoDigest.h pass
check_case "the page layout reaching the page view" \
  App/Classes/PageLayout/DocumentInfo.h App/Classes/PageView/CoreTextScrollView.h fail
check_case "the page view using the page layout" \
  App/Classes/PageView/CoreTextRange.cpp App/Classes/PageLayout/DocumentInfo.h pass
check_case "a shared screen part reaching an editor" \
  App/Classes/UI/Grid/GridView.cpp App/Classes/DocumentEditor/DocumentEditorScreen.h fail
check_case "one editor reaching another" \
  App/Classes/DocumentEditor/DocumentEditorScreen.cpp App/Classes/UI/Presentation/PresentationEditor.h fail
check_case "the other room of the same group" \
  App/Classes/UI/Grid/GridView.cpp App/Classes/UI/Worksheet/WorksheetScrollView.h pass
check_case "a room beneath the adaptors reaching them" \
  App/Classes/PageLayout/TabStopHelper.cpp App/Classes/Adaptors/QuvAdaptors.h fail
check_case "a screen part reaching a format back-end" \
  App/Classes/UI/Grid/GridController.cpp Engine/XLSX/XLSXDocument.h fail
check_case "the adaptors using a format back-end" \
  App/Classes/Adaptors/QuvAdaptors.cpp Engine/XLSX/XLSXDocument.h pass
check_case "a new app file in no room" \
  App/Classes/LooseScreen.cpp App/Classes/PageView/CoreTextRange.h fail
check_case "an app include of a file in no room" \
  App/Classes/PageView/CoreTextRange.cpp App/Classes/Misc/Helper.h fail
check_case "the toolkit reaching the page view" \
  App/Classes/Animations/Jub/GeometryUtilities.cpp App/Classes/PageView/CoreTextRange.h fail

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed" >&2
  exit 1
fi
echo "layer check: every planted include judged as the level table says"

#!/usr/bin/env bash
# Validates package manifests with xmllint against the schemas of their SCORM edition.
#   validate-manifest.sh scorm12|scorm2004 MANIFEST...   check the given manifests
#   validate-manifest.sh                                 check the samples and the shipped templates
# Besides the schema, the lesson's resource "havingfun_resource" must carry the SCO
# attribute of its edition: the 2004 schemas accept a misspelled one laxly.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

check() {
    local edition="$1" manifest="$2" schema ns name found
    case "$edition" in
        scorm12)   schema="$here/scorm12/scorm12_manifest.xsd"
                   ns="http://www.adlnet.org/xsd/adlcp_rootv1p2"; name="scormtype" ;;
        scorm2004) schema="$here/scorm2004/scorm2004_manifest.xsd"
                   ns="http://www.adlnet.org/xsd/adlcp_v1p3"; name="scormType" ;;
        *) echo "unknown edition: $edition" >&2; return 2 ;;
    esac
    xmllint --noout --nonet --schema "$schema" "$manifest"
    found="$(xmllint --nonet --xpath "count(//*[local-name()='resource' and @identifier='havingfun_resource']/@*[local-name()='$name' and namespace-uri()='$ns' and .='sco'])" "$manifest")"
    if [ "$found" != "1" ]; then
        echo "$manifest: resource havingfun_resource lacks adlcp:$name=\"sco\"" >&2
        return 1
    fi
}

expect_failure() {
    if check "$@" 2>/dev/null; then echo "$2 validated as $1 but should not" >&2; return 1; fi
}

if [ $# -ge 2 ]; then
    edition="$1"; shift
    for m in "$@"; do check "$edition" "$m"; done
    exit 0
fi
if [ $# -ne 0 ]; then echo "usage: $0 [scorm12|scorm2004 MANIFEST...]" >&2; exit 2; fi

# Self-check: the hand-made samples pass, each fails as the other edition, and the
# template manifests (without the lesson resource yet) pass the schemas.
resources="$here/../../../../../resources"
check scorm12 "$here/sample-scorm12-imsmanifest.xml"
check scorm2004 "$here/sample-scorm2004-imsmanifest.xml"
expect_failure scorm2004 "$here/sample-scorm12-imsmanifest.xml"
expect_failure scorm12 "$here/sample-scorm2004-imsmanifest.xml"
xmllint --noout --nonet --schema "$here/scorm12/scorm12_manifest.xsd" "$resources/scorm12_template/imsmanifest.xml"
xmllint --noout --nonet --schema "$here/scorm2004/scorm2004_manifest.xsd" \
    "$resources/scorm_template/imsmanifest.xml" "$resources/HTML5_template/imsmanifest.xml"
echo "manifests: 7 passed, 0 failed"

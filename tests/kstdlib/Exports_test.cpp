// libkstdlib.so exports exactly its C functions, plus the type information of KException that
// lets hosts catch it; nothing else may leak out of the library.
#include <gtest/gtest.h>

#include <stdio.h>

#include <set>
#include <string>

namespace {

// Names of every C function the library must export, kept sorted; a name absent from here but
// present in the library, or the reverse, fails the test below.
const char* const kExpectedFunctions[] = {
    "K_Acos",
    "K_AddBoxToBounds",
    "K_AddPointToBounds",
    "K_AngleIMatrix",
    "K_AngleMatrix",
    "K_AngleQuaternion",
    "K_AngleVectors",
    "K_AngleVectorsEx",
    "K_Atof",
    "K_Atoi",
    "K_AxesToAngles",
    "K_BestPowerOf2",
    "K_BoxOnPlaneSide",
    "K_BoxOnPlaneSide2",
    "K_BuildOrientationMatrix",
    "K_BuildOrientationStudioMatrix",
    "K_BuildTransformMatrix",
    "K_BuildTransformStudioMatrix",
    "K_BuildViewMatrix",
    "K_BuildViewMatrixEx",
    "K_ClearBounds",
    "K_CompressVector",
    "K_ConcatTransforms",
    "K_ConvertPathSeparators",
    "K_Cos",
    "K_DecodeBBox",
    "K_DecodeBBoxCenter",
    "K_DecompressVector",
    "K_DefaultExtension",
    "K_EncodeBBox",
    "K_ExtractFileBase",
    "K_ExtractFileExtension",
    "K_ExtractFileName",
    "K_ExtractFilePath",
    "K_Float2Half",
    "K_FormatSizeString",
    "K_FormatTimeString",
    "K_FreePrivateProfile",
    "K_GetCPUInformation",
    "K_GetPrivateProfileInt",
    "K_GetPrivateProfileString",
    "K_GetPrivateProfileVariableCount",
    "K_GetPrivateProfileVariableName",
    "K_Half2Float",
    "K_Hash",
    "K_InvRSquared",
    "K_InverseMatrix",
    "K_InverseMatrixFull",
    "K_InverseStudioMatrix",
    "K_IsPowerOf2",
    "K_JpegFrameOffset",
    "K_LerpAngle",
    "K_LerpAngles",
    "K_LoadPrivateProfile",
    "K_MD5_Append",
    "K_MD5_Finish",
    "K_MD5_Init",
    "K_MathLib_FeatureEnabled",
    "K_MathLib_Initialize",
    "K_MatrixMultiply3x3",
    "K_MatrixMultiply4x4",
    "K_MatrixQuaternion",
    "K_MemFgets",
    "K_NextPowerOf2",
    "K_Noise2f",
    "K_Noise3f",
    "K_Noise4f",
    "K_NormalizeAngle",
    "K_NormalizeAngles",
    "K_OpenFileForReading",
    "K_PackBytes2",
    "K_PackBytes4",
    "K_Pathcmp",
    "K_Pathstr",
    "K_PerpendicularVector",
    "K_PlaneTransform",
    "K_PointOnPlaneSide",
    "K_ProjectPointOnPlane",
    "K_ProjectPointOnVector",
    "K_QuaternionAngle",
    "K_QuaternionInverse",
    "K_QuaternionMatrix",
    "K_QuaternionProduct",
    "K_QuaternionSlerp",
    "K_RSqrt",
    "K_RSqrtFast",
    "K_RadiusFromBounds",
    "K_RandomFloat",
    "K_RandomGaussianFloat",
    "K_RandomLong",
    "K_ReadImageHead",
    "K_Rint",
    "K_RotateAABB",
    "K_RotatePointAroundVector",
    "K_RotatePointAroundVectorHR",
    "K_SRand",
    "K_SavePrivateProfile",
    "K_ScanFiniteFloats",
    "K_ScanFloats",
    "K_SetLocale",
    "K_SetPlaneSignbits",
    "K_SharedRandomFloat",
    "K_SharedRandomLong",
    "K_SignbitsForNormal",
    "K_SinCos",
    "K_SinCosPrecise",
    "K_SnapVector",
    "K_Sort",
    "K_Sprintf",
    "K_Sqrt",
    "K_SqrtFast",
    "K_Strfilter",
    "K_StripExtension",
    "K_StripQuotes",
    "K_Stristr",
    "K_Strlwr",
    "K_Strupr",
    "K_TableCos",
    "K_TableCosLookup",
    "K_TableSin",
    "K_TableSinLookup",
    "K_TableSqrt",
    "K_TransformAABB",
    "K_TransposeMatrix",
    "K_ValidateBounds",
    "K_Vector4DRotate",
    "K_Vector4DTransform",
    "K_VectorNormalize",
    "K_VectorNormalizeFast",
    "K_VectorRotate",
    "K_VectorRotateMulti",
    "K_VectorToAngles",
    "K_VectorToYaw",
    "K_VectorTransform",
    "K_VectorTransformMulti",
    "K_WholeFileCancel",
    "K_WholeFileCommit",
    "K_WholeFileCommitPlaced",
    "K_WholeFileError",
    "K_WholeFileOpen",
    "K_WholeFileOpenNoFollow",
    "K_WholeFileOpenWithMode",
    "K_WholeFileRefusal",
    "K_WholeFileRuleRefusal",
    "K_WholeFileSetMode",
    "K_WholeFileSetModeGroup",
    "K_WholeFileSetModeOwner",
    "K_WholeFileSync",
    "K_WholeFileTemporaryName",
    "K_WholeFileTemporaryPath",
    "K_WholeFileWrite",
    "K_WriteFileWhole",
    "K_WriteFileWholePlaced",
    "K_WritePrivateProfileInt",
    "K_WritePrivateProfileString",
    "va",
    "va2",
};

// Runs nm over the built library and collects the last whitespace-separated token of each output
// line. The result is an empty set if the pipe cannot be opened, which the test then reports as
// every expected name missing.
std::set<std::string> DefinedExports() {
    std::set<std::string> names;
    // ZARV_BIN_DIR must be a string literal so it concatenates into the command; --defined-only
    // drops undefined imports such as libc symbols, so only what the library itself provides is
    // compared.
    FILE* pipe = popen("nm -D --defined-only " ZARV_BIN_DIR "/libkstdlib.so", "r");
    if (!pipe) return names;
    char line[512];
    // Each read takes at most 511 characters plus the terminator, enough for one nm line of
    // address, type letter and name.
    while (fgets(line, sizeof(line), pipe)) {
        std::string text(line);
        // Strips the line ending so the name stored does not carry a trailing newline or carriage
        // return and can match the expected strings exactly.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // nm prints the symbol name last, after the address and type letter, so the text after the
        // final space is the name; for "0000000000012340 T K_Acos" this yields "K_Acos".
        const size_t space = text.find_last_of(' ');
        names.insert(space == std::string::npos ? text : text.substr(space + 1));
    }
    // Closes the pipe and waits for nm to exit; its exit status is ignored, so a failed nm shows
    // up only as missing names.
    pclose(pipe);
    return names;
}

} // namespace

// Checks both directions so that a dropped export and a leaked extra symbol each fail with their
// own message naming the symbol.
TEST(Exports, ExactlyTheLibraryFunctionsAndExceptionTypeInfo) {
    std::set<std::string> expected(std::begin(kExpectedFunctions), std::end(kExpectedFunctions));
    // The set collapses duplicate literals, so this count catches a name listed twice as well as
    // one added or removed without updating the count.
    ASSERT_EQ(expected.size(), 157u);
    // Itanium-mangled typeinfo object and typeinfo name for KException; hosts need both exported
    // for a catch of KException to match across the library boundary.
    expected.insert("_ZTI10KException");
    expected.insert("_ZTS10KException");

    const std::set<std::string> actual = DefinedExports();
    for (const std::string& name : expected)
        EXPECT_TRUE(actual.count(name)) << "missing export " << name;
    // Any defined dynamic symbol not in the expected set, including C++ helpers or template
    // instances, is reported here.
    for (const std::string& name : actual)
        EXPECT_TRUE(expected.count(name)) << "unexpected export " << name;
}

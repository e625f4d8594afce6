#pragma once

#include "CoreMinimal.h"
#include "IImageWrapper.h"
#include "Templates/SharedPointer.h"

/** Creates image wrappers. Without a module manager in this build, Get() returns the one instance. */
class IMAGEWRAPPER_API IImageWrapperModule
{
public:
	virtual ~IImageWrapperModule() = default;

	static IImageWrapperModule& Get();

	/** A new wrapper for the format, or null for a format this build does not handle. */
	virtual TSharedPtr<IImageWrapper> CreateImageWrapper(const EImageFormat InFormat) = 0;

	/** The format that the data's signature announces. */
	virtual EImageFormat DetectImageFormat(const void* InCompressedData, int64 InCompressedSize) = 0;
};

/*
 * Creates wrappers for PNG images and recognises PNG data by its signature, behind one shared
 * module object.
 */
#include "IImageWrapperModule.h"

#include "PngImageWrapper.h"

namespace
{
	class FImageWrapperModule final : public IImageWrapperModule
	{
	public:
		virtual TSharedPtr<IImageWrapper> CreateImageWrapper(const EImageFormat InFormat) override
		{
			if (InFormat == EImageFormat::PNG)
			{
				return MakeShared<FPngImageWrapper>();
			}
			// Callers must check for null: it is the result for each format other than PNG.
			return nullptr;
		}

		virtual EImageFormat DetectImageFormat(const void* InCompressedData, int64 InCompressedSize) override
		{
			return FPngImageWrapper::HasPngSignature(InCompressedData, InCompressedSize) ? EImageFormat::PNG : EImageFormat::Invalid;
		}
	};
}

IImageWrapperModule& IImageWrapperModule::Get()
{
	// Built on the first call, once even if threads race.
	static FImageWrapperModule Module;
	return Module;
}
